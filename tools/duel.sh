#!/usr/bin/env bash
# Builds the two-player matches of tests/duel and plays them side by side, which takes minutes.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

cmake --build --preset dev --target test_duel
build/bin/test_duel --gtest_list_tests | sed -n 's/^  /--gtest_filter=Duel./p' |
    xargs -n 1 -P 0 build/bin/test_duel --gtest_brief=1
