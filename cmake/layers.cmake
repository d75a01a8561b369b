# The subsystem folders from the top layer down, the folders of one layer
# separated by commas. A folder may include the headers of its own layer and
# of the layers below it, never of one above; cpu, kernel and loader form one
# layer and may use each other; the folders of the bottom layer use nobody.
set(ZOLV_LAYERS "shell" "gui" "cpu,kernel,loader" "dma" "gs" "memory,font")
