# A .deb of dirpick through CPack: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME dirpick)
set(CPACK_PACKAGE_VENDOR "dirpick developers")
set(CPACK_PACKAGE_CONTACT "dirpick developers <dev@dirpick.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen text-mode directory picker; cd with it from bash, zsh, fish")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
