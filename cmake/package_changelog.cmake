# The packages' changelogs, both made from packaging/changelog, so that the
# Debian package and the RPM say the same of each release:
#   ${timbang_deb_changelog}  changelog.Debian, in Debian's format
#   ${timbang_rpm_changelog}  the body of the RPM's %changelog
# The newest entry must be this version's: a release without its entry
# fails here, at configure time. It is dated at the release, by
# SOURCE_DATE_EPOCH (reproducible.cmake); older entries carry their dates.
# Included from package.cmake, after the releases and the maintainer are set.

# The changelog test (tests/package_changelog_test.cmake) names a file of its own.
if(NOT DEFINED changelog_source)
    set(changelog_source ${PROJECT_SOURCE_DIR}/packaging/changelog)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_source})
endif()
file(READ ${changelog_source} changelog_text)
# Comments left out first: only entries become lines of a CMake list below.
string(REGEX REPLACE "(^|\n)#[^\n]*" "\\1" changelog_text "${changelog_text}")
# The lines are a CMake list, where a semicolon would split one.
if(changelog_text MATCHES ";")
    message(FATAL_ERROR "${changelog_source}: a semicolon, which this file cannot hold")
endif()
string(REGEX MATCHALL "[^\n]*\n" changelog_lines "${changelog_text}")

set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(day_names Sun Mon Tue Wed Thu Fri Sat)
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)

# changelog_dates(YEAR MONTH DAY): sets deb_date and rpm_date for that day,
# at midnight UTC. The day of the week by Sakamoto's rule.
function(changelog_dates year month day)
    math(EXPR m0 "${month} - 1")
    list(GET month_names ${m0} month_name)
    list(GET month_offsets ${m0} offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    list(GET day_names ${weekday} day_name)
    string(LENGTH "${day}" day_length)
    set(day2 ${day})
    if(day_length EQUAL 1)
        set(day2 0${day})
    endif()
    set(deb_date "${day_name}, ${day2} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
    set(rpm_date "${day_name} ${month_name} ${day2} ${year}" PARENT_SCOPE)
endfunction()

set(deb_changelog "")
set(rpm_changelog "")
set(entry_version "")
set(entry_count 0)
# Ends the entry being read: its Debian trailer.
macro(changelog_end_entry)
    if(NOT entry_version STREQUAL "")
        string(APPEND deb_changelog "\n -- ${TIMBANG_PACKAGE_MAINTAINER}  ${entry_deb_date}\n")
    endif()
endmacro()

foreach(line IN LISTS changelog_lines)
    string(REGEX REPLACE "\n$" "" line "${line}")
    if(line STREQUAL "")
        continue()
    elseif(line MATCHES "^([0-9][0-9.]*)( ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]))?$")
        set(version "${CMAKE_MATCH_1}")
        set(year "${CMAKE_MATCH_3}")
        set(month "${CMAKE_MATCH_4}")
        set(day "${CMAKE_MATCH_5}")
        changelog_end_entry()
        math(EXPR entry_count "${entry_count} + 1")
        if(entry_count EQUAL 1)
            if(NOT version STREQUAL PROJECT_VERSION)
                message(FATAL_ERROR "${changelog_source}: the newest entry is for ${version}, "
                    "not for ${PROJECT_VERSION}, the version being built")
            endif()
            # The release's own date, SOURCE_DATE_EPOCH's.
            string(TIMESTAMP entry_deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
            string(TIMESTAMP entry_rpm_date "%a %b %d %Y" UTC)
        elseif(year STREQUAL "")
            message(FATAL_ERROR "${changelog_source}: the entry for ${version} has no date")
        else()
            # Leading zeros would read as octal in math().
            string(REGEX REPLACE "^0" "" month "${month}")
            string(REGEX REPLACE "^0" "" day "${day}")
            changelog_dates(${year} ${month} ${day})
            set(entry_deb_date "${deb_date}")
            set(entry_rpm_date "${rpm_date}")
        endif()
        set(entry_version ${version})
        if(entry_count GREATER 1)
            string(APPEND deb_changelog "\n")
            string(APPEND rpm_changelog "\n")
        endif()
        string(APPEND deb_changelog
            "timbang (${version}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium\n\n")
        string(APPEND rpm_changelog
            "* ${entry_rpm_date} ${TIMBANG_PACKAGE_MAINTAINER} - ${version}-${CPACK_RPM_PACKAGE_RELEASE}\n")
    elseif(entry_version STREQUAL "")
        message(FATAL_ERROR "${changelog_source}: a change before the first version line: ${line}")
    elseif(line MATCHES "^- (.*)$")
        string(APPEND deb_changelog "  * ${CMAKE_MATCH_1}\n")
        string(APPEND rpm_changelog "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  ([^ ].*)$")
        string(APPEND deb_changelog "    ${CMAKE_MATCH_1}\n")
        string(APPEND rpm_changelog "  ${CMAKE_MATCH_1}\n")
    else()
        message(FATAL_ERROR "${changelog_source}: neither a version, a change nor its continuation: ${line}")
    endif()
endforeach()
changelog_end_entry()
if(entry_count EQUAL 0)
    message(FATAL_ERROR "${changelog_source}: no entry")
endif()

set(changelog_output_dir ${PROJECT_BINARY_DIR}/package)
set(timbang_deb_changelog ${changelog_output_dir}/deb/changelog.Debian)
set(timbang_rpm_changelog ${changelog_output_dir}/rpm/changelog)
# Written as they are (file(CONFIGURE) would expand what looks like a
# variable), and copied only when changed, so that a new configure does not
# remake the compressed changelog.
file(WRITE ${timbang_deb_changelog}.new "${deb_changelog}")
file(WRITE ${timbang_rpm_changelog}.new "${rpm_changelog}")
configure_file(${timbang_deb_changelog}.new ${timbang_deb_changelog} COPYONLY)
configure_file(${timbang_rpm_changelog}.new ${timbang_rpm_changelog} COPYONLY)
