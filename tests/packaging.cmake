# Tests of what the project installs and packages. Included from
# tests/CMakeLists.txt.

# What runs a program of this build: the emulator of a cross build.
set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
set(package_table ${CMAKE_CURRENT_SOURCE_DIR}/packaged_files.txt)

if(WIN32)
    add_test(NAME zip_package
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_zip.sh
            ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} $<CONFIG>
            ${CMAKE_CURRENT_BINARY_DIR}/zip_package ${package_table} ${PROJECT_VERSION}
            ${PROJECT_SOURCE_DIR} ${emulator})
    set_tests_properties(zip_package PROPERTIES SKIP_RETURN_CODE 77)
    return()
endif()

# What `cmake --install` puts under a prefix of its own.
add_test(NAME install_layout
    COMMAND ${CMAKE_COMMAND}
        -DBUILD_DIR=${PROJECT_BINARY_DIR}
        -DCONFIG=$<CONFIG>
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install_layout
        -DPROGRAM=$<TARGET_FILE_NAME:timbang>
        -P ${CMAKE_CURRENT_SOURCE_DIR}/install_layout.cmake)

# The packages' changelogs from a fixture of its own, and each malformed
# changelog refused.
add_test(NAME package_changelog
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/package_changelog
        -P ${CMAKE_CURRENT_SOURCE_DIR}/package_changelog_test.cmake)

add_test(NAME manual_page
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_manual.sh ${timbang_manual} ${emulator} $<TARGET_FILE:timbang>)
set_tests_properties(manual_page PROPERTIES SKIP_RETURN_CODE 77)

add_test(NAME deb_package
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_deb.sh
        ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} $<CONFIG>
        ${CMAKE_CURRENT_BINARY_DIR}/deb_package ${timbang_manual}
        ${package_table} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}
        "${timbang_deb_architecture}" ${emulator})
set_tests_properties(deb_package PROPERTIES SKIP_RETURN_CODE 77)

if(timbang_rpm_architecture)
    set(rpm_architecture ${timbang_rpm_architecture})
else()
    set(rpm_architecture ${CMAKE_HOST_SYSTEM_PROCESSOR})
endif()
add_test(NAME rpm_package
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_rpm.sh
        ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} $<CONFIG>
        ${CMAKE_CURRENT_BINARY_DIR}/rpm_package ${package_table} ${PROJECT_VERSION}
        ${rpm_architecture} $<TARGET_FILE:timbang> ${PROJECT_SOURCE_DIR})
set_tests_properties(rpm_package PROPERTIES SKIP_RETURN_CODE 77)
