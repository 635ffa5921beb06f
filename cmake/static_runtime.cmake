# Links timbang statically, the C library included, where the toolchain can.
#
# A run is short: the title, one number, a few lines. Linked dynamically to
# libstdc++, most of a run is the loader's, mapping the library, resolving its
# symbols and running its initialisers before main is reached. Linking only
# libstdc++ and libgcc in still leaves the loader resolving the C library's
# symbols for them. Fully static, the run starts without a loader at all.
# -static-pie keeps address-space layout randomisation; where the toolchain
# lacks it, plain -static; where there is no static C library, the C++ runtime
# alone. What each way costs, measured: docs/benchmarks.md.
#
# Sanitizer builds switch this off: their runtimes are shared libraries.
# timbang_static_c_library: ON where the C library is linked in, for the
# packages' licences (package.cmake).
set(timbang_static_c_library OFF)
option(TIMBANG_STATIC_LINK "Link timbang statically (the C++ runtime, and the C library where possible)" ON)

if(TIMBANG_STATIC_LINK AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32 AND NOT APPLE AND NOT EMSCRIPTEN)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -static-pie TIMBANG_HAS_STATIC_PIE)
    check_linker_flag(CXX -static TIMBANG_HAS_STATIC)
    if(TIMBANG_HAS_STATIC_PIE)
        set_target_properties(timbang timbang_dialogue timbang_reader timbang_verdict PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_link_options(timbang PRIVATE -static-pie)
        set(timbang_static_c_library ON)
        # A static-pie program relocates itself before main: one relocation
        # for each address in its data, a large part of a one-line run.
        # Packed (DT_RELR, binutils 2.38 and glibc 2.36), most of them are a
        # bit each in a few words, applied a word at a time.
        # A linker that lacks them (binutils 2.40 for arm64) links anyway,
        # with a warning that it ignored the option: that counts as lacking.
        # The regex names the warning, not the option: a generator that
        # echoes the link command (Unix Makefiles) shows the option too.
        include(CheckCXXSourceCompiles)
        set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie -Wl,-z,pack-relative-relocs)
        check_cxx_source_compiles("int main() { return 0; }" TIMBANG_LINKER_PACKS_RELOCS
            FAIL_REGEX "pack-relative-relocs ignored")
        unset(CMAKE_REQUIRED_LINK_OPTIONS)
        if(TIMBANG_LINKER_PACKS_RELOCS)
            target_link_options(timbang PRIVATE -Wl,-z,pack-relative-relocs)
        endif()
    elseif(TIMBANG_HAS_STATIC)
        target_link_options(timbang PRIVATE -static)
        set(timbang_static_c_library ON)
    else()
        target_link_options(timbang PRIVATE -static-libstdc++ -static-libgcc)
    endif()
endif()
