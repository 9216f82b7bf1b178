"""Checks the two remote configuration files before they are published (see tools/config-check)."""
