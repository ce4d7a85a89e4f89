"""Morv World score server: records, storage, pages and the web application."""
