#pragma once

#include <juce_core/juce_core.h>

// The messages that carry values between the editor's widgets and the processor. A message
// lives on its sender's stack: receivers copy what they keep (a PMsgXmlElement's element
// belongs to the sender).
class PMsg
{
public:
    enum Kind
    {
        change = 0,  // from a widget: the user set a value
        refresh = 1, // to a widget: the processor's current value
        notice = 2   // an error text for the error dialog, on key index 0
    };

    PMsg (int kindToUse, int keyIndexToUse) noexcept
        : kind (kindToUse)
        , keyIndex (keyIndexToUse)
    {
    }

    [[nodiscard]] virtual float getFloat() const { return 0.0f; }
    [[nodiscard]] virtual bool getBool() const { return false; }
    [[nodiscard]] virtual juce::String getString() const { return {}; }
    [[nodiscard]] virtual const juce::XmlElement* getXml() const { return nullptr; }
    [[nodiscard]] virtual juce::String getText() const { return {}; }
    [[nodiscard]] virtual bool isXml() const { return false; }
    [[nodiscard]] virtual bool isString() const { return false; }
    [[nodiscard]] virtual bool isFloat() const { return false; }

    // The sample file and its backup name of a sample entry; false (outputs untouched) for
    // anything but an XML message with an element.
    virtual bool getFileAndBackup (juce::String& file, juce::String& backup) const;

    virtual ~PMsg() = default;

    int kind;
    int keyIndex;

protected:
    PMsg (const PMsg&) = default;
    PMsg& operator= (const PMsg&) = default;
};

class PMsgFloat final : public PMsg
{
public:
    PMsgFloat (int kindToUse, int keyIndexToUse, float valueToSend) noexcept
        : PMsg (kindToUse, keyIndexToUse)
        , value (valueToSend)
    {
    }

    [[nodiscard]] float getFloat() const override { return value; }
    // Exactly 0.5 is still off: switches drawn as lamps flip above half way.
    [[nodiscard]] bool getBool() const override { return value > 0.5f; }
    [[nodiscard]] bool isFloat() const override { return true; }

    float value;
};

class PMsgString final : public PMsg
{
public:
    PMsgString (int kindToUse, int keyIndexToUse, juce::String textToSend)
        : PMsg (kindToUse, keyIndexToUse)
        , text (std::move (textToSend))
    {
    }

    [[nodiscard]] juce::String getString() const override { return text; }
    [[nodiscard]] bool isString() const override { return true; }

    juce::String text;
};

class PMsgXmlElement final : public PMsg
{
public:
    PMsgXmlElement (int kindToUse, int keyIndexToUse, const juce::XmlElement* elementToSend) noexcept
        : PMsg (kindToUse, keyIndexToUse)
        , element (elementToSend)
    {
    }

    [[nodiscard]] const juce::XmlElement* getXml() const override { return element; }
    [[nodiscard]] juce::String getText() const override;
    [[nodiscard]] bool isXml() const override { return true; }
    bool getFileAndBackup (juce::String& file, juce::String& backup) const override;

    const juce::XmlElement* element;
};
