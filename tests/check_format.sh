#!/usr/bin/env bash
# Fails when a C++ source does not match .clang-format (`make format` mends it).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.h' | sort)
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files match .clang-format"
