# The packages' changelogs as cmake/package_changelog.cmake makes them from
# a changelog file: a fixture of three entries gives the Debian and RPM
# texts below, byte for byte (the newest dated at SOURCE_DATE_EPOCH, the
# older ones at their own dates, with their days of the week), and each
# malformed file stops the configure with its own message.
#
# Usage: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P package_changelog_test.cmake
# (with -DCASE=FILE, it makes the changelogs of FILE alone: the driver's
# way to see a malformed file fail in a process of its own).

set(PROJECT_VERSION 2.1.0)
set(TIMBANG_PACKAGE_MAINTAINER "Ana Tester <ana@example.org>")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_RELEASE 2)

if(DEFINED CASE)
    set(PROJECT_BINARY_DIR ${WORK_DIR})
    set(changelog_source ${CASE})
    include(${SOURCE_DIR}/cmake/package_changelog.cmake)
    return()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures 0)

# run_case(NAME TEXT): writes TEXT as a changelog and makes the changelogs
# from it in a process of its own, dated 2026-01-01; sets case_status and
# case_output.
function(run_case name text)
    file(WRITE ${WORK_DIR}/${name}.changelog "${text}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1767225600
            ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DWORK_DIR=${WORK_DIR}/${name}
            -DCASE=${WORK_DIR}/${name}.changelog -P ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(case_status ${status} PARENT_SCOPE)
    set(case_output "${output}" PARENT_SCOPE)
endfunction()

function(expect_file path wanted)
    file(READ ${path} held)
    if(NOT held STREQUAL wanted)
        message(SEND_ERROR "${path} is\n${held}\nnot\n${wanted}")
    endif()
endfunction()

# Comments, blank lines and a semicolon in a comment are left out; changes
# and their continuations become each format's bullets.
run_case(three [[
# A comment; with a semicolon.
2.1.0
- The newest change, told on
  two lines.
- Another.

2.0.0 2025-02-28
- A change of 2.0.0.

# Before the leap day: its year counts from March.
1.0.0 2024-02-29
- The first.
]])
if(NOT case_status EQUAL 0)
    message(SEND_ERROR "a well-formed changelog fails:\n${case_output}")
else()
    expect_file(${WORK_DIR}/three/package/deb/changelog.Debian [[
timbang (2.1.0-1) unstable; urgency=medium

  * The newest change, told on
    two lines.
  * Another.

 -- Ana Tester <ana@example.org>  Thu, 01 Jan 2026 00:00:00 +0000

timbang (2.0.0-1) unstable; urgency=medium

  * A change of 2.0.0.

 -- Ana Tester <ana@example.org>  Fri, 28 Feb 2025 00:00:00 +0000

timbang (1.0.0-1) unstable; urgency=medium

  * The first.

 -- Ana Tester <ana@example.org>  Thu, 29 Feb 2024 00:00:00 +0000
]])
    expect_file(${WORK_DIR}/three/package/rpm/changelog [[
* Thu Jan 01 2026 Ana Tester <ana@example.org> - 2.1.0-2
- The newest change, told on
  two lines.
- Another.

* Fri Feb 28 2025 Ana Tester <ana@example.org> - 2.0.0-2
- A change of 2.0.0.

* Thu Feb 29 2024 Ana Tester <ana@example.org> - 1.0.0-2
- The first.
]])
endif()

# Each malformed file fails, saying why.
set(bad_cases
    "not_this_version|2.0.0\n- Old.\n|the newest entry is for 2.0.0, not for 2.1.0"
    "older_undated|2.1.0\n- New.\n2.0.0\n- Old.\n|the entry for 2.0.0 has no date"
    "change_first|- Stray.\n2.1.0\n- New.\n|a change before the first version line"
    "unknown_line|2.1.0\n- New.\n   three spaces\n|neither a version, a change nor its continuation"
    "semicolon|2.1.0\n- One, two SEMICOLON three.\n|a semicolon, which this file cannot hold"
    "empty|# Nothing but a comment.\n|no entry")
foreach(bad IN LISTS bad_cases)
    string(REPLACE "|" ";" fields "${bad}")
    list(GET fields 0 name)
    list(GET fields 1 text)
    list(GET fields 2 message)
    # A list cannot hold one as it is.
    string(REPLACE "SEMICOLON" ";" text "${text}")
    run_case(${name} "${text}")
    string(REGEX REPLACE "[ \n]+" " " case_output "${case_output}")
    if(case_status EQUAL 0)
        message(SEND_ERROR "${name}: the changelog was made")
    elseif(NOT case_output MATCHES "${message}")
        message(SEND_ERROR "${name}: fails without saying '${message}':\n${case_output}")
    endif()
endforeach()
