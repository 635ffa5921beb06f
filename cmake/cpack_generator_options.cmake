# Read by cpack once for each generator, at packaging time.

if(CPACK_GENERATOR STREQUAL "DEB")
    # Each Debian package's description opens with its own summary line;
    # left set, the project's summary would be put in front of both.
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
