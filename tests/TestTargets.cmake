# How a test executable is made, for the tests of this machine (tests/) and for the Windows test hosts
# (tests/windows/) alike.
include(GoogleTest)

# A test executable whose cases CTest runs one by one, their names after the caller's tarvix_test_prefix.
function(tarvix_add_test name)
    cmake_parse_arguments(ARG "SANITIZED" "" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
    set(properties ${ARG_PROPERTIES})
    if(ARG_SANITIZED)
        add_dependencies(TarvixSanitizedTests ${name})
        list(APPEND properties LABELS sanitized)
    endif()
    # The HTTPS cases need the server that update-check-over-https.sh starts, the silent name server's
    # the network of update-check-with-silent-name-server.sh: they run only through those scripts.
    set(discovery DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "-*OverHttps*:*WithSilentNameServer*")
    if(tarvix_test_prefix)
        list(APPEND discovery TEST_PREFIX ${tarvix_test_prefix})
    endif()
    # An empty value would shift every property after it onto the wrong name.
    if(properties)
        gtest_discover_tests(${name} ${discovery} PROPERTIES ${properties})
    else()
        gtest_discover_tests(${name} ${discovery})
    endif()
endfunction()

# A test that loads the built plug-in binaries, so building it builds the formats first. Where they
# are, as the test's system sees them, is in the caller's tarvix_vst3_bundle, tarvix_vst3_module (the
# library inside the bundle) and tarvix_vst2_library.
function(tarvix_add_host_test name)
    tarvix_add_test(${name} ${ARGN})
    add_dependencies(${name} Tarvix_VST3 Tarvix_VST)
    target_link_libraries(${name} PRIVATE juce::juce_recommended_warning_flags)
    target_compile_definitions(${name} PRIVATE
        TARVIX_VST3_BUNDLE="${tarvix_vst3_bundle}"
        TARVIX_VST3_MODULE="${tarvix_vst3_module}"
        TARVIX_VST2_PLUGIN="${tarvix_vst2_library}"
        TARVIX_MAKER_HOST="${TARVIX_MAKER_HOST}")
endfunction()
