/*
 * Reads the presets of an LV2 bundle the way a host would, through lilv. A fresh lilv world loads
 * only the given bundle and finds every subject typed as an LV2 preset. For each one it loads the
 * preset's own resource and collects its URI, its label and its appliesTo target. When lilv can
 * build a state from the preset, it also stores that state serialised as text. UridTable supplies
 * the URID map and unmap features that the state calls need, and unique_ptr deleters free the lilv
 * world, nodes and states.
 */
#include "host/Lv2PresetReader.h"

#include <lilv/lilv.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The URID map and unmap features every LV2 host supplies: a number per URI, given out in
// the order the URIs are first asked for.
class UridTable
{
public:
    // Each feature's handle points at this table, so the table must stay where it is while lilv
    // uses these features.
    LV2_URID_Map map{ this, &UridTable::mapUri };
    LV2_URID_Unmap unmap{ this, &UridTable::unmapUrid };

private:
    static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& uris = static_cast<UridTable*> (handle)->uris;
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return (LV2_URID) i + 1;
        uris.emplace_back (uri);
        // After the push, the size equals the new URI's index plus one: the first URI asked for
        // gets 1, the second gets 2.
        return (LV2_URID) uris.size();
    }

    static const char* unmapUrid (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        const auto& uris = static_cast<UridTable*> (handle)->uris;
        // Any ID outside 1..size, including 0, gives null.
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

    std::vector<std::string> uris;
};

struct WorldDeleter
{
    void operator() (LilvWorld* world) const { lilv_world_free (world); }
};
struct NodeDeleter
{
    void operator() (LilvNode* node) const { lilv_node_free (node); }
};
struct NodesDeleter
{
    void operator() (LilvNodes* nodes) const { lilv_nodes_free (nodes); }
};
struct StateDeleter
{
    void operator() (LilvState* state) const { lilv_state_free (state); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

juce::String textOf (const LilvNode* node)
{
    // A missing node, for example a preset with no label, becomes an empty string.
    return node != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (node)) : juce::String();
}
} // namespace

std::vector<Lv2PresetRead> readLv2Presets (const juce::File& bundle)
{
    const std::unique_ptr<LilvWorld, WorldDeleter> world (lilv_world_new());
    UridTable urids;

    // lilv expects a bundle URI to end in a slash, so one is added to the folder path.
    const Node bundleUri (lilv_new_file_uri (world.get(), nullptr, (bundle.getFullPathName() + "/").toRawUTF8()));
    lilv_world_load_bundle (world.get(), bundleUri.get());

    const Node presetClass (lilv_new_uri (world.get(), LV2_PRESETS__Preset));
    const Node type (lilv_new_uri (world.get(), LILV_NS_RDF "type"));
    const Node label (lilv_new_uri (world.get(), LILV_NS_RDFS "label"));
    const Node appliesTo (lilv_new_uri (world.get(), LV2_CORE__appliesTo));
    const std::unique_ptr<LilvNodes, NodesDeleter> presets (
        lilv_world_find_nodes (world.get(), nullptr, type.get(), presetClass.get()));

    std::vector<Lv2PresetRead> result;
    LILV_FOREACH (nodes, i, presets.get())
    {
        const auto* preset = lilv_nodes_get (presets.get(), i);
        // A preset kept in its own file in the bundle is read only once its resource is loaded, so
        // this comes before the label and state queries.
        lilv_world_load_resource (world.get(), preset);

        Lv2PresetRead read;
        read.uri = textOf (preset);
        // The temporary Node frees the returned node at the end of the full expression, after
        // textOf has copied its text.
        read.label = textOf (Node (lilv_world_get (world.get(), preset, label.get(), nullptr)).get());
        read.appliesTo = textOf (Node (lilv_world_get (world.get(), preset, appliesTo.get(), nullptr)).get());

        // If lilv cannot build a state from the preset, its stateText stays empty.
        if (const std::unique_ptr<LilvState, StateDeleter> state (
                lilv_state_new_from_world (world.get(), &urids.map, preset));
            state != nullptr)
        {
            // The preset's URI names the state in the text, and no base URI is given; the returned
            // string is freed with lilv_free once it has been copied.
            auto* text = lilv_state_to_string (world.get(), &urids.map, &urids.unmap, state.get(),
                                               lilv_node_as_uri (preset), nullptr);
            read.stateText = juce::String::fromUTF8 (text);
            lilv_free (text);
        }
        result.push_back (std::move (read));
    }
    return result;
}
