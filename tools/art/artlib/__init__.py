"""Drawing kit, packer and writers shared by the art generators."""
