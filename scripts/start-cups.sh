#!/usr/bin/env bash
# Starts the CUPS daemon (when it is not running) and makes sure the queues the printing tests
# print to exist. Safe to run again.
#   PDF                   cups-pdf, its files under the user's ~/PDF
#   ZorvReceiptA, ...B    cups-pdf, each writing to a folder of its own under /var/spool/cups-pdf,
#                         every file named after its title and job; the PDF goes to PostScript
#                         through poppler's cairo renderer, which keeps the text readable
#                         in the file the queue writes
#   ZorvReceiptRefusing   a queue that refuses every job
#   ZorvRoadUz, ...Ru, ...Kill  cups-pdf, as the receipt queues, for the road of a sale
set -euo pipefail

queue=${ZORV_TEST_PRINTER:-PDF}

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    mkdir -p /run/cups
    cupsd
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q 'is running' && break
        sleep 0.1
    done
fi

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

if ! lpstat -p "$queue" >/dev/null 2>&1; then
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd"
fi
cupsenable "$queue"
cupsaccept "$queue"

# A cups-pdf queue whose device is cups-pdf:/<instance> reads /etc/cups/cups-pdf-<instance>.conf.
receipt_queue() {
    local name=$1 instance=$2
    local out=/var/spool/cups-pdf/$instance
    mkdir -p "$out"
    chmod 0777 "$out"
    cat >"/etc/cups/cups-pdf-$instance.conf" <<CONF
Out $out
Label 2
Grp lpadmin
DecodeHexStrings 1
CONF
    if ! lpstat -p "$name" >/dev/null 2>&1; then
        lpadmin -p "$name" -E -v "cups-pdf:/$instance" -P "$ppd"
    fi
    lpadmin -p "$name" -o pdftops-renderer-default=pdftocairo
    cupsenable "$name"
}

receipt_queue ZorvReceiptA zorv-a
receipt_queue ZorvReceiptB zorv-b
cupsaccept ZorvReceiptA
cupsaccept ZorvReceiptB
receipt_queue ZorvReceiptRefusing zorv-refusing
cupsreject -r "refuses every job" ZorvReceiptRefusing

# The payment screen's tests print their sales here, apart from the receipt tests' queues.
receipt_queue ZorvPayment zorv-payment
cupsaccept ZorvPayment

# The road of a sale prints its receipt here, one queue per language run and one for the
# program killed at random steps of the road.
for road in Uz:zorv-road-uz Ru:zorv-road-ru Kill:zorv-road-kill; do
    receipt_queue "ZorvRoad${road%%:*}" "${road#*:}"
    cupsaccept "ZorvRoad${road%%:*}"
done

# The back-office tests save this queue through the settings and print a sale to it.
receipt_queue ZorvBackoffice zorv-backoffice
cupsaccept ZorvBackoffice
