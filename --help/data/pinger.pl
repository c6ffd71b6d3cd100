#!/usr/bin/perl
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
