#!/bin/sh
# Answers the contact form.
printf 'Content-Type: text/plain\r\n\r\nThank you for your message.\n'
