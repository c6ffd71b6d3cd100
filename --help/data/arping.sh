#!/bin/sh
out0=${1:-./save0/tmp/arping.txt}
out1=${2:-./save1/tmp/arping.txt}

while [ -d ./save0/tmp ]; do
    use=$(cat save0/tmp/arp_use.txt 2>/dev/null)
    ip=$(cat save0/tmp/arp_ip.txt 2>/dev/null)
    if [ "$use" = "1" ] && [ -n "$ip" ]; then
        arping -0 -r -i eth0 -c 2 -w 1 -- "$ip" 2>/dev/null | sort -u > "$out0.tmp"
        cp "$out0.tmp" "$out1.tmp" 2>/dev/null
        mv "$out0.tmp" "$out0" 2>/dev/null
        mv "$out1.tmp" "$out1" 2>/dev/null
    fi
    sleep 1
done
exit 0
