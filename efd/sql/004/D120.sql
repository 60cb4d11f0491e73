/* Q_RegistroD120 of the first generation: the routes of one outgoing transport note of model 07
   (:id_nota_fiscal) whose order category takes D120, from its freight bills
   (OBRIX_FIS.V_EFD_FRETE_PRIMEIRA): the IBGE codes of the collection and delivery cities, the
   vehicle's plate and its state; one line per route, written after the note's last item (D110).
   The first generation's own statement: the record follows the category's switch. */
SELECT DISTINCT 'D120' REG,
       NVL(F.MUNICIPIO_COLETA, ' ') COD_MUN_ORIG,
       NVL(F.MUNICIPIO_ENTREGA, ' ') COD_MUN_DEST,
       NVL(F.PLACA, ' ') VEIC_ID,
       NVL(F.UF_PLACA, ' ') UF_ID
  FROM OBRIX_FIS.V_EFD_FRETE_PRIMEIRA F
 WHERE F.ID_NOTA_FISCAL = :id_nota_fiscal
   AND F.MODELO = '07'
   AND F.EFD_REGISTROD120 = 1
 ORDER BY 2, 3, 4
