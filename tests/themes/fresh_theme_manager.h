#pragma once

#include "themes/theme_manager.h"

namespace orvane::test {

// A new process-wide manager that has read whatever the test put into the application directory.
inline ThemeManager &fresh_theme_manager()
{
    reset_theme_manager_for_tests();
    return theme_manager();
}

} // namespace orvane::test
