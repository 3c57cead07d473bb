/*
 * Fills the store's factory so that each tag name of the GUI description document maps to a
 * creator for its component. The make template turns a wrapper type into a creator that builds a
 * new, default-constructed instance on every call. As a result, each element in the document gets
 * its own object.
 */
#include "xmlgui/ComponentRegistry.h"

#include "browsers/XmlEasyFileBrowser.h"
#include "browsers/XmlPresetMenu.h"
#include "editor/XmlOptionsPanelButtons.h"
#include "editor/XmlPluginPropertiesEditor.h"
#include "params/EditorParameterStore.h"
#include "presets/XmlCompatModeWindow.h"
#include "presets/XmlCompatibilityModeSelector.h"
#include "xmlgui/AttackEnableButton.h"
#include "xmlgui/XmlButtonVM.h"
#include "xmlgui/XmlDialogBox.h"
#include "xmlgui/XmlFlexibleMeter.h"
#include "xmlgui/XmlImage.h"
#include "xmlgui/XmlLine.h"
#include "xmlgui/XmlLowkeyMenu.h"
#include "xmlgui/XmlMulti.h"
#include "xmlgui/XmlMultiCompact.h"
#include "xmlgui/XmlMultiPopup.h"
#include "xmlgui/XmlPanel.h"
#include "xmlgui/XmlPanelEnableButton.h"
#include "xmlgui/XmlPanelSample.h"
#include "xmlgui/XmlSliderVM.h"
#include "xmlgui/XmlTextPane.h"
#include "xmlgui/XmlThumbnail.h"
#include "xmlgui/XmlTransparentPanel.h"

namespace
{
// Every Wrapper used here must be default-constructible; the returned lambda captures nothing.
template <typename Wrapper>
EditorParameterStore::Creator make()
{
    return [] { return std::make_unique<Wrapper>(); };
}
} // namespace

// Each name appears once, with spellings mixing lower case and CamelCase exactly as the document's
// tags must be written for this list.
void registerEditorComponents (EditorParameterStore& store)
{
    store.registerComponent ("panel", make<XmlPanel>());
    store.registerComponent ("knob", make<XmlSliderVM>());
    store.registerComponent ("panelenable", make<XmlPanelEnableButton>());
    store.registerComponent ("button", make<XmlButtonVM>());
    store.registerComponent ("filebrowser", make<XmlEasyFileBrowser>());
    store.registerComponent ("thumbnail", make<XmlThumbnail>());
    store.registerComponent ("presets", make<XmlPresetMenu>());
    store.registerComponent ("dialogbox", make<XmlDialogBox>());
    // The layer tab is registered directly rather than through an Xml wrapper, since it is itself
    // both a component and an XmlComponentInterface.
    store.registerComponent ("AttackEnableButton", make<AttackEnableButton>());
    store.registerComponent ("TransparentPanel", make<XmlTransparentPanel>());
    store.registerComponent ("PanelSample", make<XmlPanelSample>());
    store.registerComponent ("multi", make<XmlMulti>());
    store.registerComponent ("multicompact", make<XmlMultiCompact>());
    store.registerComponent ("multipopup", make<XmlMultiPopup>());
    store.registerComponent ("flexmeter", make<XmlFlexibleMeter>());
    store.registerComponent ("lowkeymenu", make<XmlLowkeyMenu>());
    store.registerComponent ("line", make<XmlLine>());
    store.registerComponent ("compatmodewindow", make<XmlCompatModeWindow>());
    store.registerComponent ("image", make<XmlImage>());
    store.registerComponent ("pluginpropertieseditor", make<XmlPluginPropertiesEditor>());
    store.registerComponent ("compatibilitymodeselector", make<XmlCompatibilityModeSelector>());
    store.registerComponent ("optionspanelbuttons", make<XmlOptionsPanelButtons>());
    store.registerComponent ("textpane", make<XmlTextPane>());
}
