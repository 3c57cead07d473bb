#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The GUI description document compiled into the plug-in: the parameter set and the whole
// editor layout. Both the processor and every editor build themselves from this text.
[[nodiscard]] juce::String getXmlConfiguration();

// The same document parsed, shared by everything in the process that holds it: parsed by the
// first caller, kept while some holder keeps its pointer (the processors do, so an editor
// opens without parsing it again). Null when the document does not parse.
[[nodiscard]] std::shared_ptr<const juce::XmlElement> getParsedGuiDocument();
