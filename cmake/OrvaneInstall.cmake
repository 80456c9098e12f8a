# `cmake --install` puts the program with its data and pictures in one folder, where it finds
# them as it does beside the executable in the build tree, links it into bin/ and adds what a
# desktop needs to offer it: the menu entry, the icon and the software-centre description.
include(GNUInstallDirs)
set(ORVANE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/orvane)

install(TARGETS orvane orvane-import RUNTIME DESTINATION ${ORVANE_INSTALL_DIR})
install(TARGETS orvane-highlights RUNTIME DESTINATION ${ORVANE_INSTALL_DIR} OPTIONAL)
# The modules the program opens on first use, beside it as in the build tree.
get_property(ORVANE_MODULE_TARGETS GLOBAL PROPERTY ORVANE_MODULES)
install(TARGETS ${ORVANE_MODULE_TARGETS} LIBRARY DESTINATION ${ORVANE_INSTALL_DIR})
# The project's libraries, in lib/ beside the program as in the build tree; installed by target
# so that their search path is the installed one.
get_property(ORVANE_LIBRARY_TARGETS GLOBAL PROPERTY ORVANE_LIBRARIES)
install(TARGETS ${ORVANE_LIBRARY_TARGETS} LIBRARY DESTINATION ${ORVANE_INSTALL_DIR}/lib)

# Everything the build left in the program's folder except the tool that makes its sounds and
# pictures, what is installed above by target, and anything a user wrote there while trying the
# program out.
install(DIRECTORY ${ORVANE_PROGRAM_DIR}/ DESTINATION ${ORVANE_INSTALL_DIR}
    USE_SOURCE_PERMISSIONS
    PATTERN "lib" EXCLUDE
    PATTERN "liborvane_*.so" EXCLUDE
    PATTERN "orvane-media-assets" EXCLUDE
    PATTERN "orvane" EXCLUDE
    PATTERN "orvane-import" EXCLUDE
    PATTERN "orvane-highlights" EXCLUDE
    PATTERN "bookmarks.json*" EXCLUDE
    PATTERN "memorization_cards.json*" EXCLUDE
    PATTERN "reading_plan_progress.json*" EXCLUDE
    PATTERN "study_journal.json*" EXCLUDE
    PATTERN "notes.xml*" EXCLUDE
    PATTERN "highlights.xml*" EXCLUDE
    PATTERN "preferences.json*" EXCLUDE
    PATTERN "current_theme.json*" EXCLUDE
    PATTERN "bible_random_settings.json*" EXCLUDE
    PATTERN "*.corrupt-*" EXCLUDE
    PATTERN "search_index.db*" EXCLUDE)

# The public-domain texts of the installed SWORD modules, for an installation from a build that
# never imported them; files already installed are kept. A package carries none
# (OrvanePackage.cmake).
install(CODE "
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ORVANE_INSTALL_DIR}\")
    if(NOT EXISTS \"\${dir}/KJV.json\" AND NOT DEFINED ENV{ORVANE_INSTALL_FOR_PACKAGE})
        execute_process(COMMAND \"\${dir}/orvane-import\" --defaults --out \"\${dir}\"
            RESULT_VARIABLE imported)
        if(NOT imported EQUAL 0)
            message(WARNING \"orvane-import could not write the Bible texts into \${dir}\")
        endif()
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"../${ORVANE_INSTALL_DIR}/orvane\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/orvane\" SYMBOLIC)
")

install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/org.orvane.Lite.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/org.orvane.Lite.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/orvane.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
    RENAME org.orvane.Lite.png)

# What a Debian system expects of any package: the copyright, the history, the manual page.
set(ORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvane-lite)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
foreach(doc changelog orvane.1)
    execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/data/package/${doc}
        OUTPUT_FILE ${CMAKE_BINARY_DIR}/package/${doc}.gz)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
    DESTINATION ${ORVANE_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/package/orvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
