# Read by cpack once for each generator, at packaging time.

# Every time stamped into a package is the sources' own (reproducible.cmake).
if(NOT CPACK_TIMBANG_SOURCE_DATE_EPOCH STREQUAL "" AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TIMBANG_SOURCE_DATE_EPOCH}")
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_COMPONENTS_ALL ${CPACK_TIMBANG_DEB_COMPONENTS})
    # The Debian description opens with its own summary line; left set, the
    # project's summary would be put in front of it.
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
elseif(CPACK_GENERATOR STREQUAL "RPM")
    set(CPACK_COMPONENTS_ALL ${CPACK_TIMBANG_RPM_COMPONENTS})
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_COMPONENTS_ALL zip)
    # Unpacked, the zip makes one folder, not loose files among the user's.
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
    # The folder is named as the zip is, not after CPack's "win64".
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_TIMBANG_ZIP_NAME})
    # A zip stores local times: in UTC, the same build gives the same bytes
    # wherever it is made.
    set(ENV{TZ} UTC)
endif()
