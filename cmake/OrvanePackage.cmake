# The Debian package: `cpack -G DEB` in the build folder makes orvane-lite_VERSION_ARCH.deb from
# what `cmake --install` puts under /usr. Its dependencies come from the libraries the programs
# and modules link (dpkg-shlibdeps); the Bible texts are not in it: the SWORD modules they are
# imported from are recommended, and the program imports them into the user's data folder.
set(CPACK_PACKAGE_NAME orvane-lite)
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline Bible study suite")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane Lite is a Bible reader and study suite that works without a network.\n\
It reads the public-domain texts installed from the distribution's SWORD\n\
packages and keeps everything, bookmarks and notes included, in plain files:\n\
a reader with searches and read-aloud, a concordance, a topical Bible, a\n\
commentary, the Strong's lexicons, notes, memorization cards, a reading plan,\n\
a parallel Bible, a PDF printer, an audio Bible player and a quiz.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvane Lite developers <developers@orvane.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The project's own libraries, found there by dpkg-shlibdeps rather than looked for in a package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_INSTALL_PREFIX}/${ORVANE_INSTALL_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "sword-text-kjv, sword-text-web, sword-text-sparv, sword-dict-strongs-greek, sword-dict-strongs-hebrew, sword-dict-naves, sword-comm-mhcc, sword-comm-scofield, sword-comm-tdavid, qt6-speech-speechd-plugin, fonts-sil-ezra, fonts-sil-galatia")
# The install step imports the texts into an installation without them; a package leaves that
# to the program's first start, in each user's own folder.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/OrvanePackageRun.cmake)
include(CPack)
