# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack` in a build folder makes the Debian package in dist/: the program, its launcher, icons
# and AppStream file under /usr, with the shared libraries it links found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varimox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VarimoX")
set(CPACK_PACKAGE_CONTACT "VarimoX developers <varimox@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Student's t-test on two independent samples")
set(CPACK_PACKAGE_DESCRIPTION
  "VarimoX runs Student's t-test on two independent samples. Type or import the values of
each group, watch the running mean, SD, SEM and n, and compare two stored groups: a
variance-ratio check, then the pooled or the approximate unequal-variance t-test. Groups
and results are saved as text and printed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
