/*
 * Keeps the one installed maker in a function-local static and guards both installing and making
 * with a single mutex, so `install` and `make` may come from different threads. When no maker is
 * installed, `make` returns null.
 */
#include "core/processor/EditorHook.h"

#include <mutex>

namespace
{
std::mutex makerLock;

EditorHook::Maker& installedMaker()
{
    static EditorHook::Maker maker;
    return maker;
}
} // namespace

void EditorHook::install (Maker maker)
{
    const std::scoped_lock lock (makerLock);
    installedMaker() = std::move (maker);
}

std::unique_ptr<EditorHook> EditorHook::make()
{
    const std::scoped_lock lock (makerLock);
    return installedMaker() != nullptr ? installedMaker()() : nullptr;
}
