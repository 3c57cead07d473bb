# The plug-in (VST3, LV2, Standalone) and its embedded resources.

set(THUDMOR_LV2_URI "http://vellmark.audio/plugins/thudmor")

juce_add_plugin(Thudmor
    VERSION 1.9.7
    COMPANY_NAME "Vellmark"
    COMPANY_WEBSITE "http://vellmark.audio"
    PRODUCT_NAME "Thud Mor"
    BUNDLE_ID "audio.vellmark.thudmor"
    PLUGIN_MANUFACTURER_CODE Vlmk
    PLUGIN_CODE Thdm
    FORMATS VST3 LV2 Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Instrument Synth
    LV2URI "${THUDMOR_LV2_URI}"
    COPY_PLUGIN_AFTER_BUILD FALSE)

# Fonts come from Debian's font packages and are embedded at build time.
set(THUDMOR_FONT_ROBOTO "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf")
set(THUDMOR_FONT_OPENSANS "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf")
foreach(font IN ITEMS "${THUDMOR_FONT_ROBOTO}" "${THUDMOR_FONT_OPENSANS}")
    if(NOT EXISTS "${font}")
        message(FATAL_ERROR "Missing font ${font}: install fonts-roboto-unhinted and fonts-open-sans")
    endif()
endforeach()

# The artwork is drawn by tools/make-artwork; its output is checked in.
set(THUDMOR_ARTWORK_DIR "${CMAKE_CURRENT_SOURCE_DIR}/resources/artwork")

juce_add_binary_data(ThudmorBinaryData
    HEADER_NAME ThudmorBinaryData.h
    NAMESPACE ThudmorBinary
    SOURCES
        "${CMAKE_CURRENT_SOURCE_DIR}/resources/gui.xml"
        "${THUDMOR_FONT_ROBOTO}"
        "${THUDMOR_FONT_OPENSANS}"
        "${THUDMOR_ARTWORK_DIR}/editor_background.png"
        "${THUDMOR_ARTWORK_DIR}/editor_background_half.bgra"
        "${THUDMOR_ARTWORK_DIR}/panel_texture.png"
        "${THUDMOR_ARTWORK_DIR}/face_square.png"
        "${THUDMOR_ARTWORK_DIR}/face_tall.png"
        "${THUDMOR_ARTWORK_DIR}/face_short.png"
        "${THUDMOR_ARTWORK_DIR}/lamp.png"
        "${THUDMOR_ARTWORK_DIR}/browser_button.png"
        "${THUDMOR_ARTWORK_DIR}/browser_button_wide.png"
        "${THUDMOR_ARTWORK_DIR}/logo_vellmark.png"
        "${THUDMOR_ARTWORK_DIR}/logo_thudmor.png")
set_target_properties(ThudmorBinaryData PROPERTIES POSITION_INDEPENDENT_CODE ON)

set(THUDMOR_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# Debian's JUCE drops the LV2URI argument unless the macro is also defined here.
target_compile_definitions(Thudmor PUBLIC JucePlugin_LV2URI="${THUDMOR_LV2_URI}")

if(THUDMOR_ENABLE_LTO)
    target_link_libraries(Thudmor PUBLIC juce::juce_recommended_lto_flags)
endif()

# The layers below the plug-in, and what links where: cmake/ThudmorLayers.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/ThudmorLayers.cmake)

# The about text names the source revision the build was configured from; outside a git
# checkout of this project (a source archive inside some other repository, say) it says so.
set(THUDMOR_SOURCE_REVISION "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(
        COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel
        WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
        OUTPUT_VARIABLE THUDMOR_GIT_TOPLEVEL
        RESULT_VARIABLE THUDMOR_GIT_RESULT
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(THUDMOR_GIT_RESULT EQUAL 0)
        file(REAL_PATH "${THUDMOR_GIT_TOPLEVEL}" THUDMOR_GIT_TOPLEVEL)
        file(REAL_PATH "${CMAKE_CURRENT_SOURCE_DIR}" THUDMOR_SOURCE_REAL)
        if(THUDMOR_GIT_TOPLEVEL STREQUAL THUDMOR_SOURCE_REAL)
            execute_process(
                COMMAND "${GIT_EXECUTABLE}" describe --always --dirty --abbrev=12
                WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
                OUTPUT_VARIABLE THUDMOR_GIT_DESCRIBE
                RESULT_VARIABLE THUDMOR_GIT_RESULT
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(THUDMOR_GIT_RESULT EQUAL 0 AND THUDMOR_GIT_DESCRIBE)
                set(THUDMOR_SOURCE_REVISION "${THUDMOR_GIT_DESCRIBE}")
            endif()
        endif()
    endif()
endif()
message(STATUS "Thudmor source revision: ${THUDMOR_SOURCE_REVISION}")
set_property(SOURCE "${CMAKE_CURRENT_SOURCE_DIR}/source/xmlgui/BuildInfo.cpp" APPEND PROPERTY
    COMPILE_DEFINITIONS "THUDMOR_SOURCE_REVISION=\"${THUDMOR_SOURCE_REVISION}\"")
