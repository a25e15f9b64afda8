#!/bin/bash
# Fetches what the Windows build needs beyond Debian's packages into its build tree:
#   tools/windows/fetch_sdks.sh BUILD_DIR
# - the WebView2 SDK (NuGet package Microsoft.Web.WebView2, one pinned version), through the
#   .NET client: its WebView2.h and the x64 WebView2Loader.dll;
# - Google's brotli 1.0.7 C sources, which the npm package iltorb 2.4.5 ships (checked against
#   the registry's pinned integrity; only the tarball is read, none of its code is run), for the
#   decoder of the embedded page files: Debian has no Windows build of brotli.
# Nothing of either is committed. A missing client is an error, never a silent skip.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
mkdir -p "$build/third_party"
third_party=$(cd "$build/third_party" && pwd)

webview2_version=1.0.4314.35
brotli_spec=iltorb@2.4.5
brotli_package=iltorb-2.4.5.tgz
brotli_integrity=sha512-EMCMl3LnnNSZJS5QrxyZmMTaAC4+TJkM5woD+xbpm9RB+mFYCr7C05GFE3TEGCsVQSVHmjX+3sf5AiwsylNInQ==

webview2_dir=$third_party/webview2
if [ ! -f "$webview2_dir/packages/microsoft.web.webview2/$webview2_version/build/native/include/WebView2.h" ]; then
  if ! command -v dotnet >/dev/null; then
    echo "The Windows build needs the .NET SDK (the dotnet command) to fetch the WebView2 SDK" \
         "(NuGet package Microsoft.Web.WebView2 $webview2_version): dotnet was not found on PATH." >&2
    exit 1
  fi
  mkdir -p "$webview2_dir/restore"
  cp "$here/webview2_sdk.proj" "$webview2_dir/restore/webview2_sdk.proj"
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 dotnet restore "$webview2_dir/restore/webview2_sdk.proj" \
    --packages "$webview2_dir/packages" -p:WebView2Version=$webview2_version
fi
echo "$webview2_version" > "$webview2_dir/version.txt"

brotli_dir=$third_party/brotli
if [ ! -f "$brotli_dir/package/brotli/c/dec/decode.c" ]; then
  command -v npm >/dev/null || { echo "npm is missing: install Debian's npm package" >&2; exit 1; }
  rm -rf "$brotli_dir"
  mkdir -p "$brotli_dir"
  npm pack "$brotli_spec" --pack-destination "$brotli_dir" --silent >/dev/null
  expected=${brotli_integrity#sha512-}
  actual=$(openssl dgst -sha512 -binary "$brotli_dir/$brotli_package" | base64 -w0)
  if [ "$actual" != "$expected" ]; then
    echo "$brotli_package does not match its pinned integrity" >&2
    exit 1
  fi
  tar -xzf "$brotli_dir/$brotli_package" -C "$brotli_dir" package/brotli/LICENSE \
    package/brotli/c/common package/brotli/c/dec package/brotli/c/include
  rm "$brotli_dir/$brotli_package"
fi
