#!/usr/bin/env bash
# A folder in which no file can be made, whoever asks (the tests run as the superuser too):
# a read-only file system mounted there.
#   read_only_folder.sh start <folder> | stop <folder>
# Exit 77 where no file system may be mounted.
set -euo pipefail
folder=$(realpath -m "$2")
case $1 in
start)
    mkdir -p "$folder"
    mountpoint -q "$folder" && exit 0
    mount -t tmpfs -o ro,size=64k quillfern-read-only "$folder" 2>/dev/null ||
        { echo "cannot mount a read-only file system on $folder"; exit 77; }
    ;;
stop)
    if mountpoint -q "$folder"; then umount "$folder"; fi
    rmdir "$folder" 2>/dev/null || true
    ;;
esac
