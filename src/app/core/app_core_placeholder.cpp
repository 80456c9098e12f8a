// Widget-free reader logic lives in this folder.
