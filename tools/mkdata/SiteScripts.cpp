// The site scripts the link starts: our own versions of what a cabinet's
// platform provides. They call programs with argument lists only, and leave
// when the save tree they work in goes away.
#include "mkdata/Mkdata.h"

namespace {

// Prints the 16 integers the link reads about eth0: interface number, address,
// netmask, MAC address, link detected.
const char* const IFCONFIG_PL = R"PL(#!/usr/bin/perl
use strict;
use warnings;

my $dev = 'eth0';
my ($index, $mac, $up) = (0, '0:0:0:0:0:0', 0);
my ($addr, $bits) = ('0.0.0.0', 0);

if (open(my $link, '-|', 'ip', '-o', 'link', 'show', 'dev', $dev)) {
    my $line = <$link> // '';
    close($link);
    $index = $1 if $line =~ /^(\d+):/;
    $mac = $1 if $line =~ m{link/ether\s+([0-9a-fA-F:]{17})};
    $up = 1 if $line =~ /[<,]LOWER_UP[,>]/;
}
if (open(my $inet, '-|', 'ip', '-o', '-4', 'addr', 'show', 'dev', $dev)) {
    my $line = <$inet> // '';
    close($inet);
    ($addr, $bits) = ($1, $2) if $line =~ m{inet\s+(\d+\.\d+\.\d+\.\d+)/(\d+)};
}
my $m = $bits ? (0xFFFFFFFF << (32 - $bits)) & 0xFFFFFFFF : 0;
my @mask = (($m >> 24) & 255, ($m >> 16) & 255, ($m >> 8) & 255, $m & 255);
my @mac = map { hex($_) } split(/:/, $mac);
print join(' ', $index, split(/\./, $addr), @mask, @mac, $up), "\n";
exit 0;
)PL";

// Pings every address of ./save0/ping-targets.txt once a second and lists the
// ones that did not answer in ./save0/ping-reports.txt.
const char* const PINGER_PL = R"PL(#!/usr/bin/perl
use strict;
use warnings;

my $targets = './save0/ping-targets.txt';
my $reports = './save0/ping-reports.txt';
my $last = '';

while (-d './save0') {
    my @dead;
    if (open(my $in, '<', $targets)) {
        while (my $line = <$in>) {
            my @o = $line =~ /^\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*$/ or next;
            next if grep { $_ > 255 } @o;
            my $ip = join('.', @o);
            my $pid = fork();
            next unless defined $pid;
            if ($pid == 0) {
                open(STDOUT, '>', '/dev/null');
                open(STDERR, '>', '/dev/null');
                exec('ping', '-n', '-q', '-c', '1', '-W', '1', $ip) or exit 127;
            }
            waitpid($pid, 0);
            push @dead, join(' ', @o) if $? != 0;
        }
        close($in);
    }
    my $text = join('', map { "$_\n" } @dead);
    if ($text ne $last || @dead) {
        if (open(my $out, '>', "$reports.tmp")) {
            print $out $text;
            close($out);
            rename("$reports.tmp", $reports);
        }
        $last = $text;
    }
    sleep(1);
}
exit 0;
)PL";

// Asks eth0 with duplicate-address probes who answers for the address in
// save0/tmp/arp_ip.txt while save0/tmp/arp_use.txt says 1, and writes the
// answering MAC addresses into both result files.
const char* const ARPING_SH = R"SH(#!/bin/sh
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
)SH";

bool WriteSiteScripts(const std::string& root, std::string& error) {
    return nsMkdata::WriteDataFile(root, "data/ifconfig.pl", IFCONFIG_PL, error) &&
           nsMkdata::WriteDataFile(root, "data/pinger.pl", PINGER_PL, error) &&
           nsMkdata::WriteDataFile(root, "data/arping.sh", ARPING_SH, error);
}

}  // namespace

MKDATA_WRITER("site/scripts", WriteSiteScripts);
