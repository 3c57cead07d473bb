#!/usr/bin/env bash
# Installs what build.sh built: plug-ins and apps for the current user, factory content
# system-wide (as root or through sudo), then renders a demonstration kick.
#
# Sourced (`source scripts/install.sh`), it only defines install_factory_content, for
# packaging scripts that install the factory content into a folder of their own.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# ==== Factory content ========================================================================
# The one step that installs the factory content: the source tree's factory folder (presets,
# samples, additional content, the manual's page), then what the build generated for it (the
# manual's pictures of the editor, drawn by tools/render-manual-pictures into the build's
# manual/ folder) beside the manual's page. What the plug-in reads from the destination is
# replaced as a whole, so nothing stale stays behind.
#   install_factory_content DESTINATION [COMMAND-PREFIX...]
# The optional prefix (sudo, say) runs the commands that write into the destination.
install_factory_content() {
    local destination="$1"
    shift
    local pictures="$THUDMOR_BUILD_DIR/manual"
    if ! compgen -G "$pictures/*.png" > /dev/null; then
        echo "install_factory_content: no manual pictures in $pictures (build the target manual-pictures)" >&2
        return 1
    fi
    "$@" mkdir -p "$destination" &&
        "$@" rm -rf "$destination/Presets" "$destination/Samples" "$destination/additional" \
            "$destination/Manual" &&
        "$@" cp -R "$THUDMOR_ROOT/factory/." "$destination/" &&
        "$@" cp "$pictures"/*.png "$destination/Manual/" &&
        "$@" chmod -R a+rX "$destination"
}

# Sourced: the function above is all the caller wanted.
if [[ "${BASH_SOURCE[0]}" != "$0" ]]; then
    return 0
fi
set -euo pipefail

artefacts="$THUDMOR_BUILD_DIR/Thudmor_artefacts/Release"
vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
bin_dir="$HOME/.local/bin"
factory_dir="/usr/local/share/Vellmark/Thudmor"
demo_dir="$HOME/Thudmor Demo"

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi

install_bundle() { # source-bundle destination-folder
    mkdir -p "$2"
    rm -rf "$2/$(basename "$1")"
    cp -R "$1" "$2/"
}

install_bundle "$artefacts/VST3/Thud Mor.vst3" "$vst3_dir"
install_bundle "$artefacts/LV2/Thud Mor.lv2" "$lv2_dir"
mkdir -p "$bin_dir"
install -m 755 "$artefacts/Standalone/Thud Mor" "$bin_dir/thudmor"

for tool in thudmor-render thudmor-pack; do
    if [[ -x "$THUDMOR_BUILD_DIR/tools/$tool" ]]; then
        install -m 755 "$THUDMOR_BUILD_DIR/tools/$tool" "$bin_dir/$tool"
    fi
done

install_factory_content "$factory_dir" "${as_root[@]}"

echo
echo "Installed:"
echo "  VST3        $vst3_dir/Thud Mor.vst3"
echo "  LV2         $lv2_dir/Thud Mor.lv2"
echo "  Standalone  $bin_dir/thudmor"
[[ -x "$bin_dir/thudmor-render" ]] && echo "  Render tool $bin_dir/thudmor-render"
[[ -x "$bin_dir/thudmor-pack" ]] && echo "  Pack tool   $bin_dir/thudmor-pack (thudmor-pack --help)"
echo "  Factory     $factory_dir"
[[ -f "$factory_dir/Manual/index.html" ]] && echo "  Manual      file://$factory_dir/Manual/index.html"

if [[ -x "$bin_dir/thudmor-render" ]]; then
    mkdir -p "$demo_dir"
    echo
    echo "Demonstration kicks, rendered through the plug-in's processor from the installed factory content:"
    "$bin_dir/thudmor-render" Default -o "$demo_dir/Default.wav" --png "$demo_dir/Default.png"
    "$bin_dir/thudmor-render" Default --attack1 "Beaters" \
        -o "$demo_dir/Default with Beaters.wav" --png "$demo_dir/Default with Beaters.png"
    "$bin_dir/thudmor-render" "Techno/Rumble" -o "$demo_dir/Rumble.wav" --png "$demo_dir/Rumble.png"
    echo "More: thudmor-render --help"
fi
