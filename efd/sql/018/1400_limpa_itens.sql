/* Empties the run's work table of the municipal-participation items of 1400. */
DELETE FROM OBRIX_FIS.TEMP_EFD_ITEM_1400
