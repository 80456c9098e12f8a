#pragma once

// Reaches up to the program: what the floors forbid.
#include "app/shell.h"
