#!/usr/bin/env bash
# Starts the CUPS daemon (when it is not running) and makes sure the PDF queue
# the printing tests print to exists. Safe to run again.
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

if ! lpstat -p "$queue" >/dev/null 2>&1; then
    lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
fi
cupsenable "$queue"
cupsaccept "$queue"

# A queue that refuses every job, for the payment screen's print-failure path.
refusing=ZorvPaymentRefusing
if ! lpstat -p "$refusing" >/dev/null 2>&1; then
    lpadmin -p "$refusing" -E -v cups-pdf:/zorv-payment-refusing -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
fi
cupsenable "$refusing"
cupsreject "$refusing"
