#pragma once

#include "xmlgui/DialogBox.h"
#include "xmlgui/XmlComponentInterface.h"

#include <memory>

// The error dialog's element. It becomes the store's error handler as soon as it is built
// (its element comes first in the document), so every error text reported through the
// store ends up in its dialog. The element has no place of its own in the layout: the
// dialog sizes itself to its parent when it shows.
class XmlDialogBox final : public XmlComponentInterface
{
public:
    XmlDialogBox();
    ~XmlDialogBox() override;

    void handleMessage (const PMsg& message) override;
    void configure (const juce::XmlElement& element, juce::Component* parent) override;

    [[nodiscard]] DialogBox* getDialog() const noexcept { return dialog.get(); }

private:
    std::unique_ptr<DialogBox> dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlDialogBox)
};
