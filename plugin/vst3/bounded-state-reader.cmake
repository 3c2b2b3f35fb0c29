# The framework's VST3 wrapper trusts the headers, lengths, offsets and counts inside a state: a
# damaged project can make it read outside the state and crash the host, or hold it for minutes. The
# plug-in cannot reach that code from its own, so the VST3 deliverable compiles a copy of that one
# wrapper source, mended by bounded-state-reader.patch, in place of the framework's. A framework
# whose wrapper no longer takes the patch stops the configure step: the mend must then be looked at
# again.

function(tarvix_bound_vst3_state_reader)
    set(patch_file "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/bounded-state-reader.patch")
    set(unit_pattern "/juce_audio_plugin_client/juce_audio_plugin_client_VST3\\.cpp$")

    # The framework hands the VST3 target its wrapper through this interface library's sources.
    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    set(unit ${sources})
    list(FILTER unit INCLUDE REGEX "${unit_pattern}")
    list(LENGTH unit unit_count)

    if(NOT unit_count EQUAL 1)
        message(FATAL_ERROR "Tarvix: the framework's VST3 wrapper unit was not found among the sources of "
                            "juce_audio_plugin_client_VST3, so the bounded state reader cannot replace it.")
    endif()

    get_filename_component(client_dir "${unit}" DIRECTORY)
    set(original "${client_dir}/VST3/juce_VST3_Wrapper.cpp")
    set(work_dir "${CMAKE_CURRENT_BINARY_DIR}/bounded-state-reader")
    set(mended "${work_dir}/juce_VST3_Wrapper.cpp")

    # The framework's file has Windows line ends, the patch plain ones.
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${work_dir}/original.cpp" "${text}")

    find_program(TARVIX_PATCH_PROGRAM patch REQUIRED)
    execute_process(
        COMMAND "${TARVIX_PATCH_PROGRAM}" --batch --fuzz=0 --no-backup-if-mismatch --reject-file=-
                "--output=${work_dir}/mended.cpp" "${work_dir}/original.cpp" "${patch_file}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Tarvix: ${patch_file} does not apply to ${original}, probably after an "
                            "upgrade of the framework. See whether the new wrapper still needs the mend and "
                            "update the patch.\n${output}")
    endif()

    # Rewritten only when it changes, so a configure step alone recompiles nothing.
    file(COPY_FILE "${work_dir}/mended.cpp" "${mended}" ONLY_IF_DIFFERENT)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${patch_file}")

    list(TRANSFORM sources REPLACE ".*${unit_pattern}" "${mended}")
    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${sources})
    # The copy's relative includes ("../utility/...") resolve into the installed framework; the check
    # of the private data comes from beside the patch.
    set_source_files_properties("${mended}" PROPERTIES
        INCLUDE_DIRECTORIES "${client_dir}/VST3;${CMAKE_CURRENT_FUNCTION_LIST_DIR}")

    # Left as the framework has it: the wrapper reads a bank header through its struct wherever a
    # damaged state puts it, at any address, which x86-64 and ARM64 load without fault.
    if(TARVIX_SANITIZE MATCHES "undefined")
        set_property(SOURCE "${mended}" APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=alignment)
    endif()
endfunction()

tarvix_bound_vst3_state_reader()
