#!/usr/bin/env bash
# The format check in a repository of its own: a commit whose changed lines break the style fails it; a commit that
# leaves badly formatted old lines untouched, or a merge, passes it.
set -euo pipefail
check="$1" style="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/ravelin-format.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
repo="$work/repo"
mkdir -p "$repo/scripts"
cp "$check" "$repo/scripts/check-format.sh"
cp "$style" "$repo/.clang-format"
git -C "$repo" init -q -b main
git -C "$repo" config user.email test@example.invalid
git -C "$repo" config user.name test
commit() { git -C "$repo" add -A && git -C "$repo" commit -q -m "$1"; }
expect() {  # expected exit code, what
  set +e
  bash "$repo/scripts/check-format.sh" >/dev/null 2>&1
  local code=$?
  set -e
  if [[ "$code" != "$1" ]]; then
    echo "FAIL: $2: exit $code, expected $1" >&2
    failed=1
  fi
}
failed=0
printf 'int   old( ) {return 1;}\n' >"$repo/a.cpp"
commit "an old file, badly formatted"
printf 'int   old( ) {return 1;}\nint added() { return 2; }\n' >"$repo/a.cpp"
commit "a formatted line beside the old ones"
expect 0 "a formatted change beside untouched old lines"
printf 'int   old( ) {return 1;}\nint added() { return 2; }\nint  bad( ){return 3;}\n' >"$repo/a.cpp"
commit "a badly formatted new line"
expect 1 "a badly formatted changed line"
git -C "$repo" checkout -q -b side HEAD~1
printf 'int side() { return 4; }\n' >"$repo/b.cpp"
commit "a side branch"
git -C "$repo" checkout -q main
git -C "$repo" merge -q --no-edit side
expect 0 "a merge"
exit "$failed"
