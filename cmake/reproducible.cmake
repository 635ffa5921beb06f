# The same commit gives the same bytes, wherever and whenever it is built:
# the program, each package and the zip.
#
# Times: every time stamped into a package is SOURCE_DATE_EPOCH. When the
# environment does not set it, it is the date of the last commit, so that it
# moves only with the sources: from git, or in sources unpacked from the
# release's archive, from cmake/source_date_epoch.txt. cpack is handed it through the generated
# CPack configuration (see cpack_generator_options.cmake).
#
# Paths: the compiler writes the source and build directories into object
# files (their file symbols, debug information, __FILE__); they are mapped
# to the relative paths, so that the directory a build happens in leaves
# no trace.
#
# The builder's umask still reaches the modes of the members of a .deb
# (the ar archive around its tar files), which CPack takes from the files
# it writes: tools/release.sh sets its own.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(TIMBANG_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    # Sources unpacked from the release's archive have no history of their
    # own (the directory they are unpacked in may have another's), but git
    # archive wrote their commit's date into this file (export-subst in
    # .gitattributes); in a clone it holds the placeholder.
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/source_date_epoch.txt TIMBANG_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
    if(NOT TIMBANG_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        set(TIMBANG_SOURCE_DATE_EPOCH "")
    endif()
    find_package(Git QUIET)
    if(TIMBANG_SOURCE_DATE_EPOCH STREQUAL "" AND GIT_EXECUTABLE)
        execute_process(
            COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE TIMBANG_SOURCE_DATE_EPOCH
            RESULT_VARIABLE git_status
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT git_status EQUAL 0)
            set(TIMBANG_SOURCE_DATE_EPOCH "")
        endif()
        # A new commit changes the date: configure again when one is made.
        execute_process(
            COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE git_dir
            RESULT_VARIABLE git_status
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(git_status EQUAL 0 AND EXISTS ${git_dir}/logs/HEAD)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
        endif()
    endif()
    if(TIMBANG_SOURCE_DATE_EPOCH STREQUAL "")
        message(STATUS "Neither SOURCE_DATE_EPOCH nor a git history: packages take the time they are made")
    endif()
endif()
if(NOT TIMBANG_SOURCE_DATE_EPOCH STREQUAL "")
    # string(TIMESTAMP), for the Debian changelog's date, reads it too.
    set(ENV{SOURCE_DATE_EPOCH} "${TIMBANG_SOURCE_DATE_EPOCH}")
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(
        -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
        -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()
# The PE header of a Windows program holds the time it was linked.
if(MINGW)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# Modes: directories that installing creates would take the builder's
# umask, and the packages keep the modes they were made with.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
