#!/usr/bin/env bash
# Installs the build's Debian packages, only those that are missing (the
# viewer's among them). With the
# argument "run", also what the main job needs beyond the build (its
# compiler, clang 14, assimp's command-line tool, which reads the session's
# OBJ file back, and python3, which checks that marked solids close).
set -euo pipefail
pkgs=(cmake g++ ninja-build ccache clang-format googletest libgtest-dev libgmock-dev libbenchmark-dev)
# lld: the linker of every build (about half the CPU of the default one).
pkgs+=(lld)
# The Test command's third phase: mimalloc's own allocation.
pkgs+=(libmimalloc-dev)
# DXF exchange: dxflib reads and writes the files; the tests and the main job
# read every export back with ezdxf (Debian's python3).
pkgs+=(libdxflib-dev python3-ezdxf)
# The viewer: the OpenXR loader and its validation layer, Vulkan with the
# CPU driver (lavapipe) and its validation layer, the shader compiler, glm.
pkgs+=(libopenxr-loader1 libopenxr-dev openxr-layer-corevalidation mesa-vulkan-drivers libvulkan-dev
  vulkan-validationlayers glslang-tools libglm-dev libpng-dev)
if [ "${1:-}" = "run" ]; then
  pkgs+=(clang-14 assimp-utils python3)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
