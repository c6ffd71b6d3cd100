#!/usr/bin/perl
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
