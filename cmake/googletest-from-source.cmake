# GoogleTest built from its sources with the project's own compiler, for a
# cross build: the host's installed GoogleTest is for the host. Debian's
# googletest package ships the sources here.
set(TIMBANG_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for a cross build")
if(NOT EXISTS ${TIMBANG_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${TIMBANG_GOOGLETEST_SOURCE}: "
        "install Debian's googletest package or set TIMBANG_GOOGLETEST_SOURCE")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# It names its targets GTest::gtest and GTest::gtest_main, as find_package does.
add_subdirectory(${TIMBANG_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
