#include "browsers/PresetWalk.h"

#include "browsers/PresetListing.h"

namespace PresetWalk
{
namespace
{
bool samePath (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
}

// A folder that is its own sibling (its parent lists nothing) is where a walk from outside
// the root turns round. Reaching the same turning point twice means the walk went all the
// way round without finding a preset.
class TurningPoints
{
public:
    // False when the walk has passed this turning point before.
    bool pass (const juce::File& folder)
    {
        if (passed.contains (folder.getFullPathName()))
            return false;
        passed.add (folder.getFullPathName());
        return true;
    }

private:
    juce::StringArray passed;
};

// The entry after (+1) or before (-1) `entry` among its parent's entries; none at either end
// or when an existing entry is not listed; the entry itself when its parent lists nothing.
juce::File siblingOf (const juce::File& entry, int direction)
{
    const auto parent = entry.getParentDirectory();
    if (parent == entry)
        return {};

    const auto entries = PresetListing::listEntries (parent);
    if (entries.isEmpty())
        return entry.isDirectory() ? entry : juce::File();

    for (int i = 0; i < entries.size(); ++i)
        if (samePath (entries.getReference (i), entry))
        {
            const auto neighbour = i + direction;
            return juce::isPositiveAndBelow (neighbour, entries.size()) ? entries[neighbour] : juce::File();
        }

    // A preset that has been moved or removed since it was loaded still has its place in
    // the order, among the files.
    if (entry.exists())
        return {};
    if (direction > 0)
    {
        for (const auto& candidate : entries)
            if (candidate.isDirectory() || PresetListing::comesBefore (entry, candidate))
                return candidate;
        return {};
    }
    for (int i = entries.size(); --i >= 0;)
        if (! entries.getReference (i).isDirectory() && PresetListing::comesBefore (entries.getReference (i), entry))
            return entries[i];
    return {};
}

bool isEmptyOrRoot (const juce::File& folder, const juce::File& root)
{
    return folder == juce::File() || samePath (folder, root) || folder.getParentDirectory() == folder;
}
} // namespace

juce::File next (const juce::File& current, const juce::File& root)
{
    TurningPoints turningPoints;
    auto c = current;
    do
    {
        if (const auto entries = PresetListing::listEntries (c); ! entries.isEmpty())
        {
            c = entries.getFirst();
            continue;
        }

        auto r = siblingOf (c, +1);
        while (r == juce::File())
        {
            c = c.getParentDirectory();
            if (isEmptyOrRoot (c, root))
                return {};
            r = siblingOf (c, +1);
        }
        if (r == c && ! turningPoints.pass (c))
            return {};
        c = r;
    } while (c.isDirectory());
    return c;
}

juce::File previous (const juce::File& current, const juce::File& root)
{
    TurningPoints turningPoints;
    auto c = current;
    do
    {
        if (const auto r = siblingOf (c, -1); r != juce::File())
        {
            if (r == c && ! turningPoints.pass (c))
                return {};
            c = r;
            for (auto entries = PresetListing::listEntries (c); ! entries.isEmpty();
                 entries = PresetListing::listEntries (c))
                c = entries.getLast();
        }
        else
        {
            c = c.getParentDirectory();
            if (isEmptyOrRoot (c, root))
                return {};
        }
    } while (c.isDirectory());
    return c;
}
} // namespace PresetWalk
