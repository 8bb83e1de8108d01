# The distribution's hardening flags, as dpkg-buildflags gives them with every hardening
# feature on (stack protector, format checks, fortified C library calls, read-only
# relocations bound at start), for the program that is played and packaged: its libraries
# and the executable (grubler_harden). The build type still settles optimisation and debug
# information; the sanitizer and fuzz builds, and a build without optimisation (where
# fortified calls cannot work), go without them.
option(GRUBLER_DISTRO_FLAGS "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(GRUBLER_DPKG_BUILDFLAGS dpkg-buildflags)
if(GRUBLER_DISTRO_FLAGS AND GRUBLER_DPKG_BUILDFLAGS AND NOT GRUBLER_FUZZ AND NOT GRUBLER_SANITIZE
        AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${GRUBLER_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            set(flags "")
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-O|^-g$|^-ffile-prefix-map=")
        set(distro_${kind} ${flags})
    endforeach()
    set(GRUBLER_HARDENED ON)
    list(JOIN distro_CPPFLAGS " " shown_cpp)
    list(JOIN distro_CXXFLAGS " " shown_cxx)
    list(JOIN distro_LDFLAGS " " shown_ld)
    message(STATUS "Distribution flags: ${shown_cpp} ${shown_cxx} ${shown_ld}")
endif()

# Builds `targets` with the distribution's flags, where this build takes them.
function(grubler_harden)
    if(NOT GRUBLER_HARDENED)
        return()
    endif()
    foreach(t ${ARGN})
        target_compile_options(${t} PRIVATE ${distro_CPPFLAGS}
            "$<$<COMPILE_LANGUAGE:C>:${distro_CFLAGS}>"
            "$<$<COMPILE_LANGUAGE:CXX>:${distro_CXXFLAGS}>")
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_options(${t} PRIVATE ${distro_LDFLAGS})
        endif()
    endforeach()
endfunction()
