# How the program is known to the desktop and to the package manager; read by the install
# rules and by the tests that check what they install.
set(TEPLOBEH_APP_ID cz.teplobeh.teplobeh)
set(TEPLOBEH_PACKAGE_NAME teplobeh)
# The command that starts the program: its file name, its manual page, its --version line.
set(TEPLOBEH_COMMAND_NAME teplobeh)
# The sizes a desktop's hicolor icon theme looks up for an application icon, ascending.
set(TEPLOBEH_ICON_SIZES 16 24 32 48 64 128 256)
# Everything the program needs at run time goes into this one install component, so the
# package holds the program and its desktop files and nothing that tests or tools install.
set(TEPLOBEH_INSTALL_COMPONENT teplobeh)
