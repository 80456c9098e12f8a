# Read by cpack as it runs: the install it makes for the package is told it is one.
set(ENV{ORVANE_INSTALL_FOR_PACKAGE} 1)
