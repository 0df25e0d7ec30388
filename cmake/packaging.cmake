# A .deb of dirpick through CPack: cpack -G DEB in the build folder. What
# a Debian package is expected to hold besides the program: the copyright
# file, a changelog, the man page compressed, an extended description.
set(CPACK_PACKAGE_NAME dirpick)
set(CPACK_PACKAGE_VENDOR "The dirpick developers")
set(CPACK_PACKAGE_CONTACT "dirpick developers <dev@dirpick.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen text-mode directory picker; cd with it from your shell")
set(CPACK_PACKAGE_DESCRIPTION
    "dirpick reads the whole folder tree of a drive and shows it as an
indented tree in a double-line frame, the way the DOS directory picker it
comes from did on a PC. Up, Down, Home, PgUp, PgDn, End, typed letters and
the mouse move the highlight; Enter prints the folder picked.
.
A shell function for bash, zsh, fish or POSIX sh (dirpick --init SHELL)
changes to that folder. Host folders are shown as DOS drives with 8.3
names; nothing is ever written.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)

# Files under /usr/share/doc/dirpick and the compressed man page, made at
# build time: gzip -n keeps them the same from build to build.
set(pkg ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/copyright.in ${pkg}/copyright
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${pkg}/changelog
               @ONLY)
find_program(DIRPICK_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${pkg}/dirpick.1.gz ${pkg}/changelog.gz
  COMMAND ${DIRPICK_GZIP} -9nc ${CMAKE_SOURCE_DIR}/docs/dirpick.1 >
          ${pkg}/dirpick.1.gz
  COMMAND ${DIRPICK_GZIP} -9nc ${pkg}/changelog > ${pkg}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/dirpick.1 ${pkg}/changelog
  COMMENT "Compressing the man page and the changelog")
add_custom_target(dirpick_docs ALL DEPENDS ${pkg}/dirpick.1.gz
                                           ${pkg}/changelog.gz)
install(FILES ${pkg}/dirpick.1.gz DESTINATION share/man/man1)
install(FILES ${pkg}/copyright ${pkg}/changelog.gz
        DESTINATION share/doc/dirpick)

include(CPack)
