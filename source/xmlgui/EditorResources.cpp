/*
 * Decodes each embedded PNG into an image member of its own at construction, so every editor holds
 * its own decoded copies, and gives the editor its own LookAndFeelVM. registerInformationLogos
 * instead puts two logos into LookAndFeelResources' shared store by name, holding a Share only for
 * the length of the call.
 */
#include "xmlgui/EditorResources.h"

#include "ThudmorBinaryData.h"
#include "xmlgui/LookAndFeelVM.h"

namespace
{
// loadFrom gives an invalid image when the data does not decode, so any of these members can be
// invalid.
juce::Image decode (const char* data, int size) { return juce::ImageFileFormat::loadFrom (data, (size_t) size); }
} // namespace

EditorResources::EditorResources()
    : squareFace (decode (ThudmorBinary::face_square_png, ThudmorBinary::face_square_pngSize))
    , lamp (decode (ThudmorBinary::lamp_png, ThudmorBinary::lamp_pngSize))
    , tallFace (decode (ThudmorBinary::face_tall_png, ThudmorBinary::face_tall_pngSize))
    , shortFace (decode (ThudmorBinary::face_short_png, ThudmorBinary::face_short_pngSize))
    , browserButton (decode (ThudmorBinary::browser_button_png, ThudmorBinary::browser_button_pngSize))
    , wideBrowserButton (decode (ThudmorBinary::browser_button_wide_png, ThudmorBinary::browser_button_wide_pngSize))
    , lookAndFeel (std::make_unique<LookAndFeelVM>())
{
}

// Defaulted here, where LookAndFeelVM is a complete type, because the unique_ptr needs the full
// type to delete it.
EditorResources::~EditorResources() = default;

void EditorResources::registerInformationLogos()
{
    const LookAndFeelResources::Share share;
    auto& resources = share.get();
    resources.registerImage ("WhiteVellmark", ThudmorBinary::logo_vellmark_png,
                             (size_t) ThudmorBinary::logo_vellmark_pngSize);
    resources.registerImage ("WhiteThudmor", ThudmorBinary::logo_thudmor_png,
                             (size_t) ThudmorBinary::logo_thudmor_pngSize);
}
