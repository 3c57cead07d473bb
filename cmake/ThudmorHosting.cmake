# JUCE compiled as a plug-in host (VST3 and LV2), once, for everything that loads the built
# bundles as a DAW does: the host tests and the tool that asks the built VST3 for its preset
# files. The plug-in itself never enables hosting.

add_library(thudmor_juce_host STATIC)
set(THUDMOR_JUCE_HOST_DEFINITIONS
    JUCE_STANDALONE_APPLICATION=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_PLUGINHOST_VST=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1)
# The modules' sources are compiled into this library only; what links it gets their headers
# and definitions.
target_link_libraries(thudmor_juce_host
    PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_formats
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::THUDMOR_CODECS
        # Debian's JUCE reads pictures through the system's PNG and JPEG libraries, which
        # JUCE's own app and plug-in targets link for themselves.
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(thudmor_juce_host
    PUBLIC ${THUDMOR_JUCE_HOST_DEFINITIONS}
    INTERFACE $<TARGET_PROPERTY:thudmor_juce_host,COMPILE_DEFINITIONS>)
target_include_directories(thudmor_juce_host
    INTERFACE $<TARGET_PROPERTY:thudmor_juce_host,INCLUDE_DIRECTORIES>)
