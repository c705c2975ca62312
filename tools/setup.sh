# Shared by ./play and ./check, which set $root to the project's folder.

# Installs whatever packages.txt lists and this machine lacks.
install_packages() {
    local packages missing=() as_root=()
    mapfile -t packages < <(grep -vE '^(#|$)' "$root/packages.txt")

    if ! command -v apt-get >/dev/null; then
        echo "This is not a Debian system. Zelkova needs the equivalents of: ${packages[*]}" >&2
        return
    fi

    local installed
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p')
    for package in "${packages[@]}"; do
        grep -qxF "$package" <<<"$installed" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}
