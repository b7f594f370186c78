#!/usr/bin/env bash
# make_sample_archive answers --help, and a missing argument, with its usage and writes no file.
#   make_sample_archive_test.sh path/to/make_sample_archive
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/cwd"
cd "$work/cwd"

fail() { echo "FAIL: $*" >&2; exit 1; }

"$tool" --help >"$work/help" || fail "--help ended with a failure"
grep -q '^usage: make_sample_archive OUTPUT' "$work/help" || fail "--help printed '$(cat "$work/help")'"
if "$tool" 2>"$work/error"; then fail "no argument ended with success"; fi
grep -q '^usage: make_sample_archive OUTPUT' "$work/error" || fail "no argument printed '$(cat "$work/error")'"
[ -z "$(ls -A)" ] || fail "files were written: $(ls -A)"

"$tool" "$work/data.bar" || fail "writing an archive failed"
[ -s "$work/data.bar" ] || fail "the archive is empty"
echo "passed"
