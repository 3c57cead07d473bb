#!/usr/bin/env bash
# Installs what build.sh built: plug-ins, apps, the factory presets for the hosts' preset lists
# and the app's desktop entry for the current user, factory content system-wide (as root or
# through sudo), then renders a demonstration kick.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
bin_dir="$HOME/.local/bin"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}"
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

install_bundle "$THUDMOR_ARTEFACTS_DIR/VST3/Thud Mor.vst3" "$vst3_dir"
install_bundle "$THUDMOR_ARTEFACTS_DIR/LV2/Thud Mor.lv2" "$lv2_dir"
mkdir -p "$bin_dir"
install -m 755 "$THUDMOR_ARTEFACTS_DIR/Standalone/Thud Mor" "$bin_dir/thudmor"

for tool in thudmor-render thudmor-pack; do
    if [[ -x "$THUDMOR_BUILD_DIR/tools/$tool" ]]; then
        install -m 755 "$THUDMOR_BUILD_DIR/tools/$tool" "$bin_dir/$tool"
    fi
done

host_presets=no
if [[ -d "$THUDMOR_HOST_PRESETS_DIR/vst3" && -d "$THUDMOR_HOST_PRESETS_DIR/lv2" ]]; then
    thudmor_install_host_presets "$vst3_dir/presets" "$lv2_dir"
    host_presets=yes
fi

# The desktop's menu lists the app from the entry in the user's data folder; the entry names
# the app by its full path, which a desktop session's search path may lack.
thudmor_install_desktop_entry "$data_dir" "$bin_dir/thudmor"
if command -v update-desktop-database > /dev/null; then
    update-desktop-database -q "$data_dir/applications" || true
fi
if command -v gtk-update-icon-cache > /dev/null && [[ -f "$data_dir/icons/hicolor/index.theme" ]]; then
    gtk-update-icon-cache -q -t "$data_dir/icons/hicolor" || true
fi

if [[ -d "$THUDMOR_ROOT/factory" ]]; then
    thudmor_install_factory_content "$factory_dir" "${as_root[@]}"
fi

echo
echo "Installed:"
echo "  VST3        $vst3_dir/Thud Mor.vst3"
echo "  LV2         $lv2_dir/Thud Mor.lv2"
echo "  Standalone  $bin_dir/thudmor (in the desktop's menu as Thud Mor)"
[[ -x "$bin_dir/thudmor-render" ]] && echo "  Render tool $bin_dir/thudmor-render"
[[ -x "$bin_dir/thudmor-pack" ]] && echo "  Pack tool   $bin_dir/thudmor-pack (thudmor-pack --help)"
if [[ $host_presets == yes ]]; then
    echo "  Presets     $vst3_dir/presets/Vellmark/Thud Mor and $lv2_dir/Thud Mor Presets.lv2"
    echo "              (the factory presets in your DAW's own preset list)"
fi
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
